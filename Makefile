# Set-up and everyday commands. Each target installs the Debian packages it needs when missing.
BUILD     ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
# Warnings stop the build when ON (CI); local builds keep going with warnings shown.
WERROR    ?= OFF

BASE_PKGS = cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev \
            qt6-base-dev libgl-dev fonts-wqy-microhei qt6-translations-l10n \
            desktop-file-utils appstream dpkg-dev help2man strace
RUN_PKGS  = xvfb xauth
# The network converter the tests put in front of the simulated unit (rfc2217:// and tcp://), and
# the reading back of the site window's PDF record (pdftotext, pdffonts, pdftoppm).
TEST_PKGS = ser2net poppler-utils
# The packages: manual pages from --help (help2man), hardening flags (dpkg-dev), the checker.
DEB_PKGS  = help2man dpkg-dev lintian
BENCH_PKGS = libbenchmark-dev
FUZZ_PKGS = clang clang-14 libclang-rt-14-dev
WINDOWS_PKGS = cmake ninja-build g++ pkg-config googletest g++-mingw-w64-x86-64-posix wine64 wine \
               qt6-base-dev qt6-base-dev-tools nsis xvfb xauth fonts-wqy-microhei openbox \
               qt6-translations-l10n osslsigncode openssl

define ensure_pkgs
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: all deps configure build programs test run deb bench bench-build fuzz sanitize windows clean

all: build

deps:
	$(call ensure_pkgs,$(BASE_PKGS))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

# CMAKE_ARGS reach an existing build folder too (its cache keeps them for later runs).
configure: deps $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DLIFTDESK_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null

# Everything: the programs, the tests and the fuzz targets' seed runners.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window, liftctl, the simulated unit and their data, without the tests.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

test: build
	$(call ensure_pkgs,$(TEST_PKGS))
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

run: programs
	$(call ensure_pkgs,$(RUN_PKGS))
	scripts/run-demo.sh $(BUILD)

# The Debian packages liftdesk-tools and liftdesk, in build-deb/: a Release build with Debian's
# flags alone (its -O2, not CMake's -O3 after it) and hardening, stripped by CPack, then checked
# by lintian (README: "Installing from the package").
deb:
	$(call ensure_pkgs,$(BASE_PKGS) $(DEB_PKGS))
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIFTDESK_WITH_TESTS=OFF \
	    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG $(CMAKE_ARGS)
	cmake --build build-deb -j $(JOBS)
	cd build-deb && rm -f ./*.deb && cpack -G DEB
	lintian --fail-on error build-deb/*.deb
	@ls build-deb/*.deb

bench:
	$(call ensure_pkgs,$(BASE_PKGS) $(BENCH_PKGS))
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIFTDESK_WITH_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench -j $(JOBS)
	scripts/run-bench.sh build-bench

# The benchmarks compiled in the test build, not run: CI keeps them building.
bench-build: build
	$(call ensure_pkgs,$(BENCH_PKGS))
	cmake -S . -B $(BUILD) -DLIFTDESK_WITH_BENCH=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

sanitize: deps
	scripts/sanitizer-tests.sh

# make fuzz FUZZ_SECONDS=N runs every fuzz target for N seconds; FUZZ_TARGETS="fuzz_ini ..." picks some.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	$(call ensure_pkgs,$(BASE_PKGS) $(FUZZ_PKGS))
	scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The Windows programs and tests, cross-built with MinGW-w64 in build-windows and run under Wine.
windows:
	$(call ensure_pkgs,$(WINDOWS_PKGS))
	LIFTDESK_WERROR=$(WERROR) scripts/windows-build.sh build-windows $(JOBS)

# What the project built goes; what it caches stays: the Windows build's Qt (a 30-minute build)
# and GoogleTest in build-windows, and the demo's ./run (the language chosen there).
clean:
	rm -rf $(BUILD)
	find . -maxdepth 1 -name 'build-*' ! -name build-windows -exec rm -rf {} +
	[ ! -d build-windows ] || find build-windows -mindepth 1 -maxdepth 1 \
	  ! -name qt6-mingw ! -name googletest-prefix -exec rm -rf {} +
