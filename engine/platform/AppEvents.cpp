/*
 * Hands every caller the same event state, built on first call.
 */
#include "engine/platform/AppEvents.h"

namespace eng {

AppEvents& AppEvents::Get() {
    static AppEvents e;
    return e;
}

}  // namespace eng
