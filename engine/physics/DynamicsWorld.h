#pragma once
// Bullet's dynamics world with less work per step for kinematic and resting objects that did not
// move, giving the same results step for step: a kinematic body works out its velocity again only
// until it has done so once from an unchanged pose (from then on the same poses give the same
// velocity), and an unmoved object's broadphase box is handed back as it stands instead of being
// worked out again from its shape.
#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A compound's child moved inside it: the object's box is worked out again at the next step.
    static void ChildMoved(btCollisionObject& object);

protected:
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
};

}  // namespace engine
