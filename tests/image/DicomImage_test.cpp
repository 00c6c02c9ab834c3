/*
 * Checks two things on CDicomImage. Its reference count must not go below zero on extra Release
 * calls. A small CT file from the pydicom test data must load, once the codecs are registered, as
 * a monochrome image 128 pixels wide.
 */
#include "image/DicomCodecs.h"
#include "image/DicomImage.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

std::string Path(const char* name)
{
    return pydicomFile(name).toStdString();
}

TEST(DicomImageReferences, ReleaseNeverGoesBelowZero)
{
    CDicomImage image;
    EXPECT_EQ(image.Release(), 0u);
    EXPECT_EQ(image.GetRefCount(), 0u);
    image.AddRef();
    image.AddRef();
    EXPECT_EQ(image.Release(), 1u);
    EXPECT_EQ(image.Release(), 0u);
    EXPECT_EQ(image.Release(), 0u);
}

TEST(DicomImageLoad, SmallCtOpens)
{
    RegisterDicomCodecs();
    CDicomImage image;
    ASSERT_TRUE(image.Load(Path("CT_small.dcm").c_str())) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 128);
    EXPECT_TRUE(image.IsMonochrome());
}

}  // namespace
