# Shared by the scripts that run the game's code under AddressSanitizer and
# UndefinedBehaviorSanitizer (sourced from the repository root):
#   sanitized_build TARGET...   builds the targets in build-asan/ (or
#                               TALVIX_SOAK_BUILD_DIR), which sets `build`
#   sanitized_options           the sanitizer options every run uses: any
#                               report ends the run, leaks at exit included
sanitized_build() {
  build=${TALVIX_SOAK_BUILD_DIR:-build-asan}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_SANITIZE=ON -DTALVIX_TESTS=OFF >/dev/null
  local target
  for target in "$@"; do cmake --build "$build" -j"$(nproc)" --target "$target" >/dev/null; done
}

sanitized_options() {
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
}
