/*
 * Reports the kind of build and quadruples time bounds under sanitizers: 500 ms becomes 2000.
 */
#include "SanitizedBuild.h"

bool sanitizedBuild() {
#ifdef WISHREEL_SANITIZED
    return true;
#else
    return false;
#endif
}

qint64 timeBound(qint64 milliseconds) {
    return sanitizedBuild() ? 4 * milliseconds : milliseconds;
}
