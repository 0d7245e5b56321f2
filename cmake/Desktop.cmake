# add_desktop_program(<target>
#                     ICON <file.ico>
#                     NAME <text> GENERIC_NAME <text> SUMMARY <text>
#                     CATEGORIES <category>...
#                     DESCRIPTION <paragraph>...
#                     RELEASE_DATE <yyyy-mm-dd>
#                     [KEYWORDS <word>...]
#                     [HOMEPAGE <url>])
#
# How a program meets the desktop once installed: the program in bin/, its
# desktop entry in share/applications, its icon in the hicolor theme
# (16, 32 and 48 pixels and scalable, exported from the program's own .ico
# at build time) and its AppStream metainfo in share/metainfo.
#
# The desktop id is PLATFORM_DESKTOP_ID_PREFIX, a dot and the target's name
# (org.example.Ferngrove); the entry, the icon and the metainfo are named
# after it, and the window system gives the program's windows the same app
# id and the target's name as window class (StartupWMClass). The entry's
# Exec names the installed program by its full path, computed when
# installing, so `cmake --install build --prefix P` gives an entry that
# starts P/bin/<target>.

include(GNUInstallDirs)

set(PLATFORM_DESKTOP_ID_PREFIX "org.example" CACHE STRING
  "Reverse-DNS prefix of the programs' desktop ids (app id, desktop entry, icon, metainfo)")

if(NOT TARGET export_icons)
  add_executable(export_icons ${CMAKE_CURRENT_LIST_DIR}/tools/ExportIcons.cpp)
  target_link_libraries(export_icons PRIVATE Qt6::Gui)
endif()

function(_desktop_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_desktop_list out items)
  set(text "")
  foreach(item IN LISTS items)
    string(APPEND text "${item};")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(add_desktop_program target)
  cmake_parse_arguments(PARSE_ARGV 1 DP "" "ICON;NAME;GENERIC_NAME;SUMMARY;HOMEPAGE;RELEASE_DATE"
    "CATEGORIES;DESCRIPTION;KEYWORDS")
  foreach(required ICON NAME GENERIC_NAME SUMMARY CATEGORIES DESCRIPTION RELEASE_DATE)
    if(NOT DP_${required})
      message(FATAL_ERROR "add_desktop_program(${target}): ${required} is missing")
    endif()
  endforeach()
  get_filename_component(icon "${DP_ICON}" ABSOLUTE)
  set(id "${PLATFORM_DESKTOP_ID_PREFIX}.${target}")
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/${target}_desktop")

  # Icons, exported whenever the .ico changes.
  set(pngs)
  foreach(size 16 32 48)
    list(APPEND pngs "${outdir}/icons/${size}x${size}/${id}.png")
  endforeach()
  set(svg "${outdir}/icons/scalable/${id}.svg")
  add_custom_command(
    OUTPUT ${pngs} ${svg}
    COMMAND export_icons "${icon}" "${outdir}/icons" "${id}"
    DEPENDS export_icons "${icon}"
    COMMENT "Exporting the desktop icons of ${target}"
    VERBATIM)
  add_custom_target(${target}_desktop_icons ALL DEPENDS ${pngs} ${svg})

  # The desktop entry, with the program's path left for the install step.
  _desktop_list(categories "${DP_CATEGORIES}")
  _desktop_list(keywords "${DP_KEYWORDS}")
  set(entry "[Desktop Entry]\nType=Application\nName=${DP_NAME}\nGenericName=${DP_GENERIC_NAME}\n")
  string(APPEND entry "Comment=${DP_SUMMARY}\nIcon=${id}\n")
  string(APPEND entry "TryExec=@PROGRAM_PATH@\nExec=@PROGRAM_COMMAND@\nTerminal=false\n")
  string(APPEND entry "Categories=${categories}\n")
  if(keywords)
    string(APPEND entry "Keywords=${keywords}\n")
  endif()
  string(APPEND entry "StartupNotify=true\nStartupWMClass=${target}\n")
  file(WRITE "${outdir}/${id}.desktop.in" "${entry}")

  # The metainfo.
  _desktop_xml_escape(name "${DP_NAME}")
  _desktop_xml_escape(summary "${DP_SUMMARY}")
  set(description "")
  foreach(paragraph IN LISTS DP_DESCRIPTION)
    _desktop_xml_escape(paragraph "${paragraph}")
    string(APPEND description "    <p>${paragraph}</p>\n")
  endforeach()
  set(meta "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<component type=\"desktop-application\">\n")
  string(APPEND meta "  <id>${id}</id>\n  <metadata_license>CC0-1.0</metadata_license>\n")
  string(APPEND meta "  <name>${name}</name>\n  <summary>${summary}</summary>\n")
  string(APPEND meta "  <description>\n${description}  </description>\n")
  string(APPEND meta "  <launchable type=\"desktop-id\">${id}.desktop</launchable>\n")
  if(DP_HOMEPAGE)
    _desktop_xml_escape(homepage "${DP_HOMEPAGE}")
    string(APPEND meta "  <url type=\"homepage\">${homepage}</url>\n")
  endif()
  string(APPEND meta "  <provides>\n    <binary>${target}</binary>\n  </provides>\n")
  string(APPEND meta "  <releases>\n    <release version=\"${PROJECT_VERSION}\" date=\"${DP_RELEASE_DATE}\"/>\n  </releases>\n")
  string(APPEND meta "  <content_rating type=\"oars-1.1\"/>\n</component>\n")
  file(WRITE "${outdir}/${id}.metainfo.xml" "${meta}")

  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(size 16 32 48)
    install(FILES "${outdir}/icons/${size}x${size}/${id}.png"
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES "${svg}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES "${outdir}/${id}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(CODE "
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
      set(PROGRAM_PATH \"${CMAKE_INSTALL_BINDIR}/${target}\")
    else()
      set(PROGRAM_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    endif()
    # Exec is a command line: a path with spaces is quoted there.
    set(PROGRAM_COMMAND \"\${PROGRAM_PATH}\")
    if(PROGRAM_PATH MATCHES \" \")
      set(PROGRAM_COMMAND \"\\\"\${PROGRAM_PATH}\\\"\")
    endif()
    configure_file(\"${outdir}/${id}.desktop.in\" \"${outdir}/install/${id}.desktop\" @ONLY)
    file(INSTALL \"${outdir}/install/${id}.desktop\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  ")
endfunction()
