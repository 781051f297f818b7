# Cross-building for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu) and the
# arm64 multiarch libraries (libpng-dev:arm64, libsdl2-dev:arm64). Built programs run
# here under qemu, so tests and checks can start them as they start native ones.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross C library lives under /usr/aarch64-linux-gnu, the multiarch libraries under
# /usr/lib/aarch64-linux-gnu: both roots, and the multiarch folder name, are needed for
# find_package to see the arm64 files and never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The host's own library folders hold x86-64 files only; searching them would only find
# libraries the linker must reject.
list(APPEND CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# The hardened build signs return addresses (-mbranch-protection); qemu's own
# implementation-defined signing runs them four times faster than the architected one.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -cpu max,pauth-impdef=on -L /usr/aarch64-linux-gnu)
