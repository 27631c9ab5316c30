/*
 * Drops the subscribers of all six contact events on destruction.
 */
#include "game/support/PhysicEventsListener.h"

void PhysicEventsListener::OnDestroy() {
    TriggerEnter.Clear();
    TriggerStay.Clear();
    TriggerExit.Clear();
    CollisionEnter.Clear();
    CollisionStay.Clear();
    CollisionExit.Clear();
}
