#pragma once
// Bullet's dynamics world with less work per step for kinematic and resting objects that did not
// move, giving the same results step for step: a kinematic body works out its velocity again only
// until it has done so once from an unchanged pose (from then on the same poses give the same
// velocity), and the broadphase box of an object that did not move, or that its owner has just
// placed, is handed back as it stands instead of being worked out again from its shape.
#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The object's broadphase box no longer fits its shape (a compound's child moved inside it, a
    // new proxy was made without the contact margin): worked out again at the next step.
    static void MarkBoxStale(btCollisionObject& object);
    // The caller has just given the broadphase the box of the object's pose and shape, contact
    // margin included: the next step hands it back as it stands.
    static void MarkBoxPlaced(btCollisionObject& object);

protected:
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
};

}  // namespace engine
