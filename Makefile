JOBS ?= $(shell nproc)
# CI treats every compiler warning as an error.
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)
SOURCES = find src tests bench -name '*.cpp' -o -name '*.h'

.PHONY: run test build deps configure bench sanitize format format-check clean

# Builds only the program and what it links, not the tests and benchmarks.
run: configure
	cmake --build --preset dev -j $(JOBS) --target Pantrelle
	build/Pantrelle

test: build
	ctest --preset dev -j $(JOBS)

bench: build
	build/bench/bench_recipe_list

build: configure
	cmake --build --preset dev -j $(JOBS)

# Configures a build folder that is not set up yet, or was set up with the other warning
# setting; a build configures again by itself when a CMakeLists.txt has changed. The generator
# writes its list of targets only once the whole set-up succeeded.
configure: deps
	@grep -qsx 'PANTRELLE_WERROR:BOOL=$(WERROR)' build/CMakeCache.txt && \
	    test -f build/CMakeFiles/TargetDirectories.txt || \
	    cmake --preset dev -DPANTRELLE_WERROR=$(WERROR)

sanitize: deps
	cmake --preset asan -DPANTRELLE_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

format: deps
	$(SOURCES) | xargs clang-format -i

format-check: deps
	$(SOURCES) | xargs clang-format --dry-run --Werror

deps:
	scripts/install-packages.sh

clean:
	rm -rf build build-asan
