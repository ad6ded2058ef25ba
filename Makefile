# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= default

.PHONY: deps build run test bench sanitize lint clean

deps:
	./scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/campus play --mode 0 --level 0 --autoplay

test: build
	ctest --preset default -j $(JOBS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The clang-format layout and clang-tidy's checks, as CI runs them (after a build).
lint: build
	./scripts/lint build

clean:
	rm -rf build build-sanitize
