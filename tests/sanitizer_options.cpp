// The sanitizers' settings for the test program.

/// The sanitizer of g++ 12 guesses the size of a library's thread-local block from where it lies in its page. For the
/// GL driver's blocks the guess can be wild, and the leak check then crashes after a test has passed. Leaks are found
/// without the guess too.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

/// On a desktop, SDL tries the session bus as it starts, and that library keeps a buffer when there is none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so";
}
