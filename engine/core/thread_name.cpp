#include "engine/core/thread_name.h"

#include <pthread.h>

namespace lc {

void NameThisThread(const char* name) {
  // Only a name longer than the kernel keeps fails; the thread works the same unnamed.
  (void)pthread_setname_np(pthread_self(), name);
}

}  // namespace lc
