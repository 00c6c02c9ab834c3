#pragma once
// A print interface built from the shipped Feldrun.cfg in a temporary working folder, and a film
// image set of real DICOM images whose stored print holds one image box per image.

#include "image/display/ImageSet.h"
#include "platform/Notifier.h"
#include "print/FilmPrintManager.h"
#include "tests/support/TestData.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class FilmPrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        m_manager = CFilmPrintManager::create("Feldrun.cfg");
        ASSERT_NE(m_manager, nullptr);
    }

    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    DVPSStoredPrint &storedPrint() { return m_manager->printInterface()->getPrintHandler(); }

    // Puts `count` images on the film: into the film set and, unless `boxes` is false, as image
    // boxes of the stored print.
    void putImagesOnFilm(int count, bool boxes = true)
    {
        const QByteArray path = pydicomFile(QStringLiteral("CT_small.dcm")).toLocal8Bit();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(m_film.AddFile(path.constData()));
            if (!boxes)
                continue;
            char uid[100];
            ASSERT_TRUE(storedPrint().addImageBox("QUENVIA", dcmGenerateUniqueIdentifier(uid)).good());
        }
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    RecordingNotifier m_messages;
    std::unique_ptr<CFilmPrintManager> m_manager;
    CImageSet m_film{2, 2};
};
