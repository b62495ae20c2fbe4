#pragma once
// The tracking-permission request. This platform never tracks users, so the
// answer is always "restricted" (raw value 1) and there is no advertising identifier.
#include <functional>

namespace TrackingAuthorization {
enum Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
// The completion runs on a worker thread.
void requestTrackingAuthorization(std::function<void(int status)> completion);
} // namespace TrackingAuthorization
