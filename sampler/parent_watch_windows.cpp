#include "parent_watch.h"

namespace stickprobe {

// padbench puts the sampler into a job object that is killed when the app's handle closes.
void endWithParent() {}

} // namespace stickprobe
