#pragma once
// ThreadSanitizer ends a child forked from a process with threads as soon as
// that child starts one (the save writer): kill tests that fork the test
// process skip under it.
#if defined(__SANITIZE_THREAD__)
#define GLIMMER_FORKED_THREADS_END 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GLIMMER_FORKED_THREADS_END 1
#endif
#endif
