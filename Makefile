BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test clean sanitize fuzz bench windows windows-zip

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVORIN_WINDOWS_EXE=$(abspath $(WINDOWS_BUILD))/tavorin.exe >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tavorin

# After the regular tests (the Windows program's among them, under Wine): the unit and headless tests again under
# ASan + UBSan, and in CI (CI=true, or FUZZ=1) a 30-second run of each fuzz target.
test: build windows
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@if [ "$${CI:-}" = true ] || [ "$${FUZZ:-}" = 1 ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30; fi

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)

# The Windows program, cross-built with MinGW-w64; GLFW, ImGui and utf8proc are compiled from Debian's source
# packages, fetched into $(WINDOWS_BUILD)/deps once and built once per build folder.
windows:
	@scripts/install-deps.sh --windows-sources $(WINDOWS_BUILD)/deps
	@cmake -S . -B $(WINDOWS_BUILD) --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tavorin

windows-zip: windows
	@cmake --build $(WINDOWS_BUILD) --target windows_zip

# ---------------------------------------------------------------------------------------------------
# Proof tooling. Each has its own build folder, so none disturbs the regular build.

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
# Assertions stay on (no NDEBUG; the standard library checks its bounds too).
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS
SANITIZE_TARGETS := $(patsubst tests/unit/%.cpp,unit_%,$(wildcard tests/unit/*_test.cpp)) tavorin_headless_tests

# Unit and headless tests built with GCC under AddressSanitizer + UndefinedBehaviorSanitizer; any report fails.
sanitize: export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
sanitize: export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_CRASH_TEST=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(SANITIZE_TARGETS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^(window|crash|package)\.'

# libFuzzer targets of the three file readers (clang), each run for FUZZ_SECONDS.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_FUZZ=ON -DTAVORIN_CRASH_TEST=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_collection fuzz_settings fuzz_comments
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Google Benchmark figures, then start-up, peak memory and CPU at rest of the real program under Xvfb, beside a
# bare window that only clears, in one table.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_BENCH=ON -DTAVORIN_CRASH_TEST=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target tavorin_bench tavorin tavorin_window_floor
	$(BENCH_BUILD)/tavorin_bench $(BENCH_ARGS)
	bench/startup.sh $(BENCH_BUILD)/tavorin $(BENCH_BUILD)/tavorin_window_floor

# ---------------------------------------------------------------------------------------------------
# The Debian package, from the install rules: $(BUILD)/package/tavorin_<version>_amd64.deb.

.PHONY: package
package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tavorin
	@cd $(BUILD) && cpack

# The README's pictures, taken from the real program under Xvfb (docs/screenshots).
.PHONY: screenshots
screenshots: build
	scripts/screenshots.sh $(BUILD)/tavorin
