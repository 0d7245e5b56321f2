# Precompiled headers. Most of a translation unit's front-end time goes into
# the same standard, Qt and GoogleTest headers, so the targets that include
# them parse them once into a precompiled header. Only headers from outside
# the project go in: an edit to one of ours still rebuilds only the sources
# that include it, and nothing stale hides behind a precompiled header.
#
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a
# source that forgot an include the precompiled header gave it.

set(PLATFORM_PCH_STANDARD
  <algorithm> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <utility> <vector>)

# What the window layer and the controls include most. The tests use the
# same headers, the file ones their fixtures use and GoogleTest's on top.
set(PLATFORM_PCH_QT
  ${PLATFORM_PCH_STANDARD}
  <QApplication> <QFontMetrics> <QHeaderView> <QIcon> <QImage> <QJsonArray>
  <QJsonObject> <QKeyEvent> <QMouseEvent> <QPainter> <QPalette> <QPixmap>
  <QScreen> <QStyle> <QTimer> <QWidget>)

set(PLATFORM_PCH_TESTS ${PLATFORM_PCH_QT} <QDir> <QFile> <QTemporaryDir> <gtest/gtest.h>)
