#include "engine/physics/DynamicsWorld.h"

namespace engine {

// Bullet counts every change of an object's pose, shape or velocity in its update revision. The
// revision at which a body's kinematic velocity settled is kept in user index 2, the one at which
// its box was last worked out in user index 3.

void DynamicsWorld::MarkBoxStale(btCollisionObject& object) {
    object.setUserIndex3(object.getUpdateRevisionInternal() - 1);
}

void DynamicsWorld::MarkBoxPlaced(btCollisionObject& object) {
    object.setUserIndex3(object.getUpdateRevisionInternal());
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* rigid = btRigidBody::upcast(m_collisionObjects[i]);
        if (!rigid || !rigid->isKinematicObject() || rigid->getActivationState() == ISLAND_SLEEPING) continue;
        btRigidBody& body = *rigid;
        const int revision = body.getUpdateRevisionInternal();
        if (body.getUserIndex2() == revision) continue;
        // Worked out from the pose it already stands at, the velocity is the same in every later step.
        const bool still = body.getInterpolationWorldTransform() == body.getWorldTransform();
        body.saveKinematicState(timeStep);
        if (still) body.setUserIndex2(revision);
    }
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object.isActive()) continue;
        const int revision = object.getUpdateRevisionInternal();
        if (object.isStaticOrKinematicObject() && object.getUserIndex3() == revision) {
            // Still handed over: the broadphase keeps boxes it is told about among its moving ones.
            btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
            const btVector3 min = proxy.m_aabbMin;
            const btVector3 max = proxy.m_aabbMax;
            m_broadphasePairCache->setAabb(&proxy, min, max, m_dispatcher1);
            continue;
        }
        updateSingleAabb(&object);
        object.setUserIndex3(revision);
    }
}

}  // namespace engine
