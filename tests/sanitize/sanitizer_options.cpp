// Linked into every program of the sanitizer build, so a test, a fuzzer or the game run by hand
// all stop at the first report and skip the same known leaks without any environment set.
// A variable set by hand (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) still wins.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:strict_string_checks=1";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __lsan_default_options() {
    return "suppressions=" BW_LSAN_SUPPRESSIONS;
}

}  // extern "C"
