/*
 * Answers each request with Restricted, from a task put on the default global queue, without
 * asking the user.
 */
#include "TrackingAuthorization.h"

#include "platform/foundation/Dispatch.h"

namespace TrackingAuthorization {
void requestTrackingAuthorization(std::function<void(int status)> completion) {
    dispatch::global(dispatch::Qos::Default,
                     [completion = std::move(completion)] { completion(Restricted); });
}
} // namespace TrackingAuthorization
