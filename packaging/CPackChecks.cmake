# Read by cpack before it makes a package. A Debian package made without dpkg-shlibdeps would lack the dependencies
# on the libraries the program links, and install on a machine where it cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(KVIRBEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT KVIRBEL_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is not installed: it comes with the Debian package dpkg-dev "
                        "(scripts/package installs it)")
  endif()
endif()
