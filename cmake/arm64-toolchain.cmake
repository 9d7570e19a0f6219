# Cross build for the phone's processor (64-bit ARM) with Debian's aarch64-linux-gnu compilers, against
# the arm64 sysroot that scripts/arm64-sysroot unpacks; the programs run on this machine under qemu.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT DEFINED MOTO_ARM64_SYSROOT)
    if(DEFINED ENV{MOTO_ARM64_SYSROOT})
        set(MOTO_ARM64_SYSROOT $ENV{MOTO_ARM64_SYSROOT})
    else()
        set(MOTO_ARM64_SYSROOT /opt/motostunt/arm64-sysroot)
    endif()
endif()
if(NOT EXISTS ${MOTO_ARM64_SYSROOT}/lib/ld-linux-aarch64.so.1)
    message(FATAL_ERROR "No arm64 sysroot in ${MOTO_ARM64_SYSROOT}: run scripts/arm64-sysroot (scripts/setup does)")
endif()
# try_compile projects read this file again: they must see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MOTO_ARM64_SYSROOT)
set(CMAKE_SYSROOT ${MOTO_ARM64_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and packages from the sysroot only; build tools (python3, sh) from this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MOTO_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${MOTO_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${MOTO_ARM64_SYSROOT}/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# ctest and test discovery run every test program through qemu with the sysroot's loader.
find_program(MOTO_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MOTO_QEMU_AARCH64} -L ${MOTO_ARM64_SYSROOT})
