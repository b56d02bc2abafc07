# The Debian package (make package, or cpack -G DEB in the build folder):
# the application, its two tools, the database module where Firebird loads
# it, the creation scripts, the desktop entry and the icons. Installed under
# /usr, the application keeps the user's files in the user's own data
# folder (platform::applicationFolder).

install(TARGETS TALVO_Projetos kebocfg talvo-db RUNTIME DESTINATION bin)

# Where Firebird loads UDR modules from (an absolute folder: the package and
# an install of the build both put the module where the engine finds it).
install(TARGETS talvo_udr LIBRARY DESTINATION ${FIREBIRD_ROOT}/plugins/udr
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# talvo-db carries the scripts it runs; these copies are for isql-fb and for
# whoever sets up a database by hand (demo-projetos.sql fills the demo).
install(FILES
  ${CMAKE_SOURCE_DIR}/data/schema/common.sql
  ${CMAKE_SOURCE_DIR}/data/schema/crc_blob.sql
  ${CMAKE_SOURCE_DIR}/data/schema/local.sql
  ${CMAKE_SOURCE_DIR}/data/schema/central.sql
  ${CMAKE_SOURCE_DIR}/data/demo/demo.sql
  ${CMAKE_SOURCE_DIR}/data/demo/demo-projetos.sql
  DESTINATION share/talvo-projetos/sql)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/talvo-projetos)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvo-projetos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Sistema de Projetos ZUV <projetos@zuv.edu.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TALVO Projetos - projetos de pesquisa e extensão da universidade")
set(CPACK_PACKAGE_DESCRIPTION "Cliente de mesa do módulo de projetos (versão 6, revisão 1): projetos de \
pesquisa e extensão, planos de trabalho, relatórios e pareceres de bolsistas e produção científica, \
preparados num banco Firebird local e enviados ao banco da Reitoria.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine (and the UDR engine that loads our module) is not a
# linked library: shlibdeps cannot find it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils")
include(CPack)
