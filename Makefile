# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
VALGRIND_BUILD ?= build-valgrind
FUZZ_SECONDS ?= 60
WINDOWS_BUILD ?= build-win
ARM64_BUILD ?= build-arm64
CMAKE_FLAGS ?= -DWARNINGS_AS_ERRORS=ON
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# The other processors Debian ships, by Debian's names, with the target
# names of their cross compilers.
CROSS_ARCHITECTURES := armhf i386 s390x ppc64el riscv64
TOOLCHAIN_armhf := arm-linux-gnueabihf
TOOLCHAIN_i386 := i686-linux-gnu
TOOLCHAIN_s390x := s390x-linux-gnu
TOOLCHAIN_ppc64el := powerpc64le-linux-gnu
TOOLCHAIN_riscv64 := riscv64-linux-gnu

.PHONY: play install uninstall package picture test test-asan test-valgrind fuzz bench build format-check windows test-windows play-windows arm64 test-arm64 clean

# The game alone needs only CMake, make and g++; the tests and benchmarks
# are configured too when their packages are there.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game as a player starts it: installed in the build's own folder and
# started by its launcher (which checks the terminal's size first).
play: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target game documentation
	cmake --install $(BUILD) --prefix $(abspath $(BUILD))/play >/dev/null
	$(BUILD)/play/games/starfall

# Installs the game under PREFIX (DESTDIR honoured): the launcher
# PREFIX/games/starfall, the program, the pictures and the manual page.
# Needs what `make play` needs. `make uninstall` takes it all away again.
install: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target game documentation
	cmake --install $(BUILD) --prefix $(PREFIX)
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_files.txt

uninstall:
	cmake -DMANIFEST=$(BUILD)/installed_files.txt -DPREFIX=$(PREFIX) -P packaging/uninstall.cmake

# The Debian packages, one per processor (build/starfall_<version>_amd64.deb,
# build-arm64/starfall_<version>_arm64.deb, build-armhf/..._armhf.deb,
# and so on for i386, s390x, ppc64el and riscv64) and the Windows zip
# (build-win/starfall-<version>-windows.zip).
package: $(addprefix package-,$(CROSS_ARCHITECTURES))
	.ci/install-packages package
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target game documentation
	cd $(BUILD) && cpack -G DEB
	cmake -S . -B $(ARM64_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
	cmake --build $(ARM64_BUILD) -j $(JOBS) --target game documentation
	cd $(ARM64_BUILD) && cpack -G DEB
	cmake -S . -B $(WINDOWS_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target game
	cd $(WINDOWS_BUILD) && cpack -G ZIP

test:
	.ci/install-packages test
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DBUILD_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	.ci/install-packages test
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DSANITIZE=ON -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The game's pseudo-terminal play tests with the game under valgrind's
# memcheck: any error fails them. A dynamically linked build, since
# memcheck flags a static C library's own start-up; the tests that time
# the game are left out, memcheck slowing it down many times.
test-valgrind:
	.ci/install-packages test valgrind
	cmake -S . -B $(VALGRIND_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=OFF -DSTATIC_LINK=OFF
	cmake --build $(VALGRIND_BUILD) -j $(JOBS) --target play_tests game
	cd $(VALGRIND_BUILD) && PTY_PROGRAM_WRAPPER="valgrind -q --error-exitcode=99 --leak-check=no" \
	  ctest --output-on-failure -R '^Play\.' -E 'Flood|Held|CallChain'

# The fuzz targets (clang's libFuzzer, under the sanitizers): their kept
# inputs as tests, then each fuzzed for FUZZ_SECONDS.
fuzz:
	.ci/install-packages fuzz
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The tree as .clang-format keeps it: fails, showing the difference, on
# any file clang-format would change.
format-check:
	.ci/install-packages format
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The README's picture, docs/starfall.svg, from the game's own frame.
picture: build
	$(BUILD)/tools/game_picture docs/starfall.svg

bench: build
	$(BUILD)/bench/console_bench
	$(BUILD)/bench/runtime_bench
	$(BUILD)/bench/game_bench
	$(BUILD)/bench/frame_replay_bench
	if [ -x $(BUILD)/bench/line_bench ]; then $(BUILD)/bench/line_bench; \
	else echo "line_bench is built with the tests: make test, then make bench"; fi

# Windows: game.exe cross-built with mingw-w64, run and tested under Wine.
$(WINDOWS_BUILD)/CMakeCache.txt:
	@command -v x86_64-w64-mingw32-g++-posix >/dev/null || \
	  { echo "make windows needs mingw-w64: apt-get install g++-mingw-w64-x86-64"; exit 1; }
	cmake -S . -B $(WINDOWS_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

windows: $(WINDOWS_BUILD)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target game

play-windows: windows
	cd data && ../$(WINDOWS_BUILD)/wine_run ../$(WINDOWS_BUILD)/game.exe

test-windows:
	.ci/install-packages windows
	cmake -S . -B $(WINDOWS_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	$(WINDOWS_BUILD)/wine_run cmd /c exit
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# 64-bit ARM Linux: cross-built with Debian's g++-aarch64-linux-gnu, its
# tests run under qemu-user, with the kernel told to start ARM programs
# through it (so a test, or bash, that starts the game starts it as a
# Raspberry Pi would). Left out of the emulated run, and run natively in
# `make test`: the one that times Escape to the game's own 100 ms (the
# emulator is several times slower), the two that limit the address space
# (the limit falls on the emulator's own memory), the one that sends
# every real-time signal (qemu-user keeps the last ones for itself), and
# the game's frames on every terminal description installed (minutes
# under the emulator; the thirty-description replay runs there), and the
# game over emulated lines (they time the game against the line's own
# clock, which the emulator's slowness would move; the pacer's simulated
# lines run there).
ARM64_LEFT_OUT = StartupAnswers\.EscapeIsNeverLostAmongThem|FatalReport\.HeapExhaustionRaisesOutOfMemory|WayOut\.RunningOutOfMemoryMidGame|TerminalConsole\.EndingSignalsRestoreTheTerminal|EveryTerminal\.|OverLine\.
$(ARM64_BUILD)/CMakeCache.txt:
	.ci/install-packages arm64
	cmake -S . -B $(ARM64_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DBUILD_BENCHMARKS=OFF

arm64: $(ARM64_BUILD)/CMakeCache.txt
	cmake --build $(ARM64_BUILD) -j $(JOBS) --target game

test-arm64:
	.ci/install-packages arm64
	tools/enable-emulation aarch64
	cmake -S . -B $(ARM64_BUILD) $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=OFF
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS) -E '$(ARM64_LEFT_OUT)'

# The other processors Debian ships, cross-built with Debian's compilers:
# `make armhf` builds the game in build-armhf/, which qemu-user runs here
# (from data/: `qemu-arm-static ../build-armhf/game`); so do `make i386`
# (run natively where the kernel runs 32-bit x86 programs, elsewhere under
# qemu-i386), `make s390x`,
# `make ppc64el` and `make riscv64`.
QEMU_armhf := arm
QEMU_s390x := s390x
QEMU_ppc64el := ppc64le
QEMU_riscv64 := riscv64
# Natively where the kernel runs 32-bit x86 programs, under qemu-i386
# where it does not (tools/enable-emulation decides).
QEMU_i386 := i386
.PHONY: $(CROSS_ARCHITECTURES)
$(CROSS_ARCHITECTURES):
	.ci/install-packages $@
	cmake -S . -B build-$@ $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/$(TOOLCHAIN_$@).cmake \
	  -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF
	cmake --build build-$@ -j $(JOBS) --target game

# Their packages: `make package-armhf` and so on (`make package` makes all).
CROSS_PACKAGES := $(addprefix package-,$(CROSS_ARCHITECTURES))
.PHONY: $(CROSS_PACKAGES)
$(CROSS_PACKAGES): package-%:
	.ci/install-packages $*
	cmake -S . -B build-$* $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/$(TOOLCHAIN_$*).cmake
	cmake --build build-$* -j $(JOBS) --target game documentation
	cd build-$* && cpack -G DEB

# Their tests: `make test-armhf` and so on. The target's libvterm and
# ncurses are fetched into build-<name>/target-libraries (nothing is
# installed for the target), GoogleTest is built from Debian's sources,
# and the tests run under qemu-user as the 64-bit ARM ones do, leaving out
# what they leave out and for the same reasons; i386 runs natively where
# the kernel can, and leaves out the same, as it may run under qemu-i386.
LEFT_OUT_armhf := $(ARM64_LEFT_OUT)
LEFT_OUT_i386 := $(ARM64_LEFT_OUT)
LEFT_OUT_s390x := $(ARM64_LEFT_OUT)
LEFT_OUT_ppc64el := $(ARM64_LEFT_OUT)
LEFT_OUT_riscv64 := $(ARM64_LEFT_OUT)
CROSS_TESTS := $(addprefix test-,$(CROSS_ARCHITECTURES))
.PHONY: $(CROSS_TESTS)
$(CROSS_TESTS): test-%:
	.ci/install-packages $* cross-test
	$(if $(QEMU_$*),tools/enable-emulation $(QEMU_$*))
	tools/fetch-target-libraries $* build-$*/target-libraries
	cmake -S . -B build-$* $(GENERATOR) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/$(TOOLCHAIN_$*).cmake \
	  -DTARGET_LIBRARIES=$(abspath build-$*/target-libraries) -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=OFF
	cmake --build build-$* -j $(JOBS)
	cd build-$* && ctest --output-on-failure -j $(JOBS) -E '$(LEFT_OUT_$*)'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD) $(ARM64_BUILD) $(addprefix build-,$(CROSS_ARCHITECTURES))
