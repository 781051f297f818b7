# The hardening of a Debian package build (dpkg-buildflags with hardening=+all): a
# strong stack protector, checked string and memory calls, full RELRO with bind-now and
# a position-independent executable, plus the stack-clash and control-flow protection
# that Debian's newer dpkg adds and hardening-check looks for. None of these touches
# floating-point code generation, so every pixel stays as it is (the dump sweep runs on
# the hardened runner); they are added beside whatever the build type and the presets
# choose (-O levels, link-time optimisation), so they compose with them.
set(UGNIKALNIS_HARDENING_DEFAULT ON)
if(EMSCRIPTEN OR UGNIKALNIS_SANITIZE OR UGNIKALNIS_SANITIZE_THREAD)
  # Neither WebAssembly nor the sanitizer run is shipped to Debian, and the
  # sanitizers bring their own checks of the same calls.
  set(UGNIKALNIS_HARDENING_DEFAULT OFF)
endif()
option(UGNIKALNIS_HARDENING "Build with Debian's hardening flags" ${UGNIKALNIS_HARDENING_DEFAULT})

if(UGNIKALNIS_HARDENING)
  include(CheckPIESupported)
  include(CheckCXXCompilerFlag)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
  # The checked calls exist only where the compiler optimises; a Debug build would
  # just get glibc's warning about it.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # Control-flow protection has a different flag on each processor (x86 and arm64);
  # asking the compiler keeps a cross build to the other one valid.
  foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "UGNIKALNIS_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      add_compile_options(${flag})
    endif()
  endforeach()
endif()
