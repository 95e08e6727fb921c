# Records the late module's size and SHA-256 beside it, for the check before it is loaded
# (platform/LateModuleCheck.h). Run after each link: cmake -DMODULE=<file> -P LateModuleSum.cmake
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sha256)
file(WRITE "${MODULE}.sum.tmp" "size ${size}\nsha256 ${sha256}\n")
file(RENAME "${MODULE}.sum.tmp" "${MODULE}.sum")
