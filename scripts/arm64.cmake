# Cross-builds for 64-bit ARM Linux (the pupils' tablets) with Debian's cross toolchain
# (g++-aarch64-linux-gnu) against an arm64 system folder that scripts/bootstrap --arm64 fills;
# programs run under qemu-user. scripts/test-arm64 uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(DEFINED ENV{MEADOW_ARM64_SYSROOT})
  set(MEADOW_ARM64_SYSROOT "$ENV{MEADOW_ARM64_SYSROOT}")
elseif(NOT MEADOW_ARM64_SYSROOT)
  set(MEADOW_ARM64_SYSROOT /opt/meadow-steps-arm64)
endif()
if(NOT EXISTS "${MEADOW_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu")
  message(FATAL_ERROR "no arm64 system folder at ${MEADOW_ARM64_SYSROOT}: run scripts/bootstrap --arm64")
endif()

set(CMAKE_SYSROOT "${MEADOW_ARM64_SYSROOT}")
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${MEADOW_ARM64_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files and prefixes their paths with the system folder.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${MEADOW_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${MEADOW_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${MEADOW_ARM64_SYSROOT}/usr/share/pkgconfig")
