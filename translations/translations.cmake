# The English interface: translations/kt3650_en.ts holds the English of every text the program's folders
# pass through tr() (Chinese is the source language). lrelease builds it into bin/translations/kt3650_en.qm
# beside the programs; it is installed in share/kt3650/translations. `cmake --build build --target
# kt3650_lupdate` brings the .ts up to date with the sources; scripts/check-translations.sh fails on a text
# left untranslated or a translation left over. Without the window program the translation hangs on
# kt3650ctl (kt3650ctl_lupdate, kt3650ctl_lrelease).
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(kt_translated_folders model link device records archive login session monitor reports app ui cli service)
set(kt_translated_sources)
foreach(kt_folder ${kt_translated_folders})
    file(GLOB kt_folder_sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${kt_folder}/*.cpp ${PROJECT_SOURCE_DIR}/${kt_folder}/*.h)
    list(APPEND kt_translated_sources ${kt_folder_sources})
endforeach()

set(kt_ts_file ${CMAKE_CURRENT_LIST_DIR}/kt3650_en.ts)
set_source_files_properties(${kt_ts_file} PROPERTIES OUTPUT_LOCATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
if(TARGET kt3650)
    set(kt_translations_target kt3650)
else()
    set(kt_translations_target kt3650ctl)
endif()
qt_add_translations(${kt_translations_target}
    TS_FILES ${kt_ts_file}
    SOURCES ${kt_translated_sources}
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
    LUPDATE_OPTIONS -locations none -no-obsolete -source-language zh_CN -target-language en
    QM_FILES_OUTPUT_VARIABLE kt_qm_files)
# The command-line tool speaks English from the same file.
if(NOT kt_translations_target STREQUAL kt3650ctl)
    add_dependencies(kt3650ctl ${kt_translations_target}_lrelease)
endif()
if(TARGET kt3650d)
    add_dependencies(kt3650d ${kt_translations_target}_lrelease)
endif()
install(FILES ${kt_qm_files} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/kt3650/translations)
