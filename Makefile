# The front door: `make run` and `make test`. Each target installs the Debian packages it needs (only those
# missing) and builds with the CMake preset of the same name (CMakePresets.json): the program in build, the
# program with every test in build-test, so neither rebuilds the other.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
DEPS := scripts/install-deps.sh

.PHONY: run test check build build-tests windows windows-zip windows-installer sanitize fuzz bench package screenshots images clean

build:
	@$(DEPS) build run
	@cmake --preset default >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/tavorin

build-tests:
	@$(DEPS) build test
	@cmake --preset test >/dev/null
	@cmake --build build-test -j $(JOBS)

# The quick loop while editing: the unit and headless tests alone (no Windows build, Wine, packages, windows or
# sound services), built in build-test like the rest.
UNIT_AND_HEADLESS := $(patsubst tests/unit/%.cpp,unit_%,$(wildcard tests/unit/*_test.cpp)) tavorin_headless_tests
check:
	@$(DEPS) build check
	@cmake --preset test >/dev/null
	@cmake --build build-test -j $(JOBS) --target $(UNIT_AND_HEADLESS)
	ctest --test-dir build-test --output-on-failure -j $(JOBS) -E '^(window|wine|crash|package|speech|sound)\.'

# Every test: the regular ones (the Windows program and its installer among them, under Wine), then the unit and
# headless tests again under ASan + UBSan, and in CI (CI=true, or FUZZ=1) a 30-second run of each fuzz target.
test: build-tests windows-installer
	ctest --test-dir build-test --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@if [ "$${CI:-}" = true ] || [ "$${FUZZ:-}" = 1 ]; then $(MAKE) --no-print-directory fuzz; fi

# The Windows program, cross-built with MinGW-w64; GLFW, ImGui and utf8proc are compiled from Debian's source
# packages, fetched into build-windows/deps once and built once per build folder.
windows:
	@$(DEPS) windows
	@cmake --preset windows >/dev/null
	@cmake --build build-windows -j $(JOBS) --target tavorin

windows-zip: windows
	@cmake --build build-windows --target windows_zip

# The Windows installer, made with NSIS: build-windows/tavorin-<version>-setup.exe.
windows-installer: windows
	@$(DEPS) windows-installer
	@cmake --build build-windows --target windows_installer

# ---------------------------------------------------------------------------------------------------
# Proof tooling. Each has its own build folder, so none disturbs the regular build.

SANITIZE_TARGETS := $(UNIT_AND_HEADLESS)

# Unit and headless tests built with GCC under AddressSanitizer + UndefinedBehaviorSanitizer (assertions on, the
# standard library checking its bounds); any report fails.
sanitize: export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
sanitize: export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
sanitize:
	@$(DEPS) build test
	@cmake --preset sanitize >/dev/null
	@cmake --build build-asan -j $(JOBS) --target $(SANITIZE_TARGETS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) -E '^(window|wine|crash|package|speech|sound)\.'

# libFuzzer targets of the file readers (clang), each run for FUZZ_SECONDS.
fuzz:
	@$(DEPS) build fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_collection fuzz_settings fuzz_comments fuzz_progress fuzz_cards fuzz_history
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Google Benchmark figures, then start-up, peak memory and CPU at rest of the real program under Xvfb, beside a
# bare Dear ImGui window, in one table; SOAK_SECONDS of a learner's use and what memory it leaves; then the same
# two built for Windows, under Wine (WINE=0 leaves them out).
WINE ?= 1
SOAK_SECONDS ?= 60
bench:
	@$(DEPS) build bench
	@cmake --preset bench >/dev/null
	@cmake --build build-bench -j $(JOBS) --target tavorin_bench tavorin tavorin_window_floor tavorin_window_layout \
		tavorin_own_cards_file
	@if [ "$(WINE)" = 1 ]; then $(DEPS) windows && \
		cmake --preset windows >/dev/null && cmake --build build-windows -j $(JOBS) --target tavorin tavorin_window_floor; fi
	build-bench/tavorin_bench $(BENCH_ARGS)
	SOAK_SECONDS=$(SOAK_SECONDS) bench/startup.sh build-bench/tavorin build-bench/tavorin_window_floor \
		$(if $(filter 1,$(WINE)),build-windows/tavorin.exe build-windows/tavorin_window_floor.exe)

# The Debian package, from the install rules: build/package/tavorin_<version>_amd64.deb.
package: build
	@$(DEPS) package
	@cd build && cpack

# The README's pictures, taken from the real program under Xvfb (docs/screenshots).
screenshots: build
	@$(DEPS) screenshots
	@cmake --build build -j $(JOBS) --target tavorin_window_layout
	scripts/screenshots.sh build/tavorin

# The PNGs the program carries, rendered from their SVG sources (commit the result).
images:
	@$(DEPS) images
	assets/make-images.sh

clean:
	rm -rf build build-test build-windows build-asan build-fuzz build-bench

# ---------------------------------------------------------------------------------------------------
# Other Debian releases: tests/releases/run.sh makes a fresh system of each (debootstrap) and runs make build,
# build-tests-linux, test-linux and package inside it, then installs the package into another fresh system.

.PHONY: build-tests-linux test-linux releases clean-releases

# The program and its tests without the Windows build, and without Wine installed.
build-tests-linux:
	@$(DEPS) build test-linux
	@cmake --preset test >/dev/null
	@cmake --build build-test -j $(JOBS)

# The tests of make test but those of the Windows program (under Wine, its resources and notices).
test-linux: build-tests-linux
	ctest --test-dir build-test --output-on-failure -j $(JOBS) -E '^(wine\.|package\.windows_)'

# As root: the Linux build and tests on fresh Debian 13 and testing systems (RELEASES), in build-releases.
RELEASES ?= trixie testing
releases:
	tests/releases/run.sh $(RELEASES)

# The release systems, removed only when nothing is mounted below them.
clean: clean-releases
clean-releases:
	tests/releases/run.sh --clean
