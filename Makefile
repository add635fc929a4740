# make run   - install what is missing, build, start the back office (Korvex_CS)
# make test  - install what is missing, build, run every test
# make bench - build and run the benchmarks
# make package - build the Debian package (korvex_<version>_<arch>.deb in the build folder)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench package clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/Korvex_CS

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 900

bench: build
	scripts/run-benchmarks $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
