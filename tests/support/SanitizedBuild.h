#pragma once
#include <QtGlobal>

// The sanitizer build (scripts/sanitize.sh) runs the suites several times
// slower than the normal build and keeps far more memory resident.

// Whether these tests were built with the address and undefined-behaviour checks.
bool sanitizedBuild();

// A time bound the normal build keeps to, widened for the sanitizer build.
qint64 timeBound(qint64 milliseconds);
