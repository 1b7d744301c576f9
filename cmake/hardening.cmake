# Debian's hardening flags (dpkg-buildflags with hardening=+all) for every build, so that the
# package and a developer's build are the same program: position-independent executables,
# stack protector, fortified libc calls (they need an optimized build), a read-only relocation
# table bound at start.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
