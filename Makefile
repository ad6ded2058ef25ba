# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= default

# Seconds each fuzz harness runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: deps build run test bench sanitize lint fuzz clean

deps:
	./scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

# The window when a display is there, else Freshman 1 headless by its walkthrough.
# Force either with `make run RUN=window` or `make run RUN=headless`.
RUN ?= $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),window,headless)
run: build
ifeq ($(RUN),window)
	./build/campus window
else
	./build/campus play --mode 0 --level 0 --autoplay
endif

# A failed run ends with the failed tests' own output, run once more one at a time, so the last
# lines of a CI log say what went wrong; the run still fails whatever the second try says.
RERUN_FAILED = { ctest --preset $(1) --rerun-failed --output-on-failure 2>&1 | tail -n 80; exit 1; }

test: build
	ctest --preset default -j $(JOBS) || $(call RERUN_FAILED,default)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS) || $(call RERUN_FAILED,sanitize)

# The clang-format layout and clang-tidy's checks, as CI runs them (after a build).
lint: build
	./scripts/lint build

# The libFuzzer harnesses (clang-16) in their own build folder, each run for FUZZ_SECONDS; fails on
# any crash, sanitizer report, hang or leak.
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	./tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-fuzz
