// The inputs that the resource fuzzer found (tests/fuzz/regressions), each
// replayed through every resource reader. Each once crashed a reader or
// made it read outside its bytes; in a sanitizer build any such read fails
// the run. The readers' answers to them are checked where each reader is
// tested.
#include "fuzz/ReadResources.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FuzzRegressions, EveryFoundInputReadsWithoutFault)
{
    const QDir folder(QStringLiteral(FUZZ_REGRESSIONS));
    const QStringList names = folder.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "no inputs in " << FUZZ_REGRESSIONS;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        // A buffer of exactly the input's size, as the fuzzer gives it.
        const std::vector<unsigned char> bytes(contents.begin(), contents.end());
        fuzzing::readResources(bytes.data(), bytes.size());
    }
}

}  // namespace
