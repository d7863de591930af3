# Cross-building for 32-bit ARM Linux (Debian's armel), the handheld's ABI.
# The libraries come from a sysroot unpacked from Debian's armel packages
# (scripts/cross-arm.sh makes it); programs run under qemu-user.
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
#         -DBRACKMOOR_ARM_SYSROOT=/path/to/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

if(NOT BRACKMOOR_ARM_SYSROOT)
  set(BRACKMOOR_ARM_SYSROOT $ENV{BRACKMOOR_ARM_SYSROOT})
endif()
if(NOT BRACKMOOR_ARM_SYSROOT)
  message(FATAL_ERROR "Set BRACKMOOR_ARM_SYSROOT to the armel sysroot (scripts/cross-arm.sh makes one)")
endif()
# Kept for try_compile runs, which see only the variables listed here.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRACKMOOR_ARM_SYSROOT)

set(CMAKE_SYSROOT ${BRACKMOOR_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${BRACKMOOR_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The shared libraries name others that the linker must find in the sysroot.
set(arm_libs ${BRACKMOOR_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi:${BRACKMOOR_ARM_SYSROOT}/lib/arm-linux-gnueabi)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm_libs}")

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BRACKMOOR_ARM_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${BRACKMOOR_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${BRACKMOOR_ARM_SYSROOT}/usr/share/pkgconfig)

# GCC notes that an ABI detail changed in its version 7, which concerns only
# code mixed with objects that old; nothing here is.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${BRACKMOOR_ARM_SYSROOT})
