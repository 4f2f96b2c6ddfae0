# Wraps CMake. `make run` starts the program against the recorder simulator, `make test` runs the suite.
# The build's settings are a preset of CMakePresets.json: "default", or "ci" (warnings as errors) for CI.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= default

.PHONY: deps build run test test-asan tidy fuzz soak screenshots package lint-package clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET) -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./scripts/run-demo.sh $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)
	ctest --preset asan

tidy: build
	./scripts/run-tidy.sh $(BUILD)

fuzz: deps
	JOBS=$(JOBS) ./scripts/run-fuzz.sh $(or $(FUZZ_SECONDS),30)

soak: build
	./scripts/soak.sh $(BUILD)

screenshots: build
	./scripts/screenshots.sh $(BUILD)

# The Debian package in $(BUILD)/, and lintian on it (fails on errors, lists warnings).
package: build
	cmake --build $(BUILD) --target package

lint-package: package
	lintian --fail-on error $(BUILD)/kt3650_*.deb

clean:
	rm -rf $(BUILD) build-asan build-fuzz
