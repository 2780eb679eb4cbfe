/*
 * Tests the goods maintenance window's picture handling: grabbing a photo from a fake camera,
 * choosing a picture file, clearing the picture, and reading stored bytes back by their kind. A
 * grab writes Capture.bmp and Capture.jpg into the test directory and fills the picture box. A
 * save stores the bytes in jpg and the kind in jpgbs, and an edit or copy opened on the located
 * goods row decodes them again. The helpers encode images, read files back, tell the pattern's
 * corner colour and read a JPEG's frame header.
 */
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "masterdata/f_goods_wh.h"
#include "rules/goodsphoto.h"
#include "support/fakecamera.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// A quality of -1 leaves the writer's default; a failed write is reported and yields whatever
// bytes were written.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives empty bytes, so size checks fail instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour near the top-left corner, where the test pattern has its distinguishing quarter; JPEG shifts
// colours a little, so only the dominant channel counts.
char Corner(const QImage& image) {
    const QColor c = image.pixelColor(4, 4);
    // Yellow has both high red and high green, so it is tested before red alone.
    if (c.red() > 200 && c.green() > 200) return 'Y';
    if (c.red() > 200) return 'R';
    if (c.blue() > 200) return 'B';
    return '?';
}

// The frame kind of a JPEG: the first start-of-frame marker and its number of colour components.
struct JpegFrame {
    int marker = 0;
    int components = 0;
};
JpegFrame FrameOf(const QByteArray& jpeg) {
    // The scan starts after the two-byte start-of-image marker. At a start-of-frame marker the
    // bytes after FF Cx are length (2), precision (1), height (2) and width (2), so the component
    // count sits at offset 9. 0xC0 is baseline and 0xC2 progressive; with no marker found both
    // fields stay 0.
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const auto b = [&](int k) { return int(uchar(jpeg[k])); };
        if (b(i) == 0xFF && b(i + 1) >= 0xC0 && b(i + 1) <= 0xC3) return {b(i + 1), b(i + 9)};
    }
    return {};
}

class GoodsPhotoTest : public AppTest {
protected:
    std::unique_ptr<Tt_goods_wh> open(int mode) {
        // The mode must be set before construction, because the window reads it when it is built
        // or shown.
        goodswh_mode = mode;
        auto w = std::make_unique<Tt_goods_wh>();
        w->show();
        return w;
    }
    void onGoods(int goodsid) {
        // The window edits the current row of the shared goodsinfo dataset, so a test for edit or
        // copy reopens it and moves to the goods item first.
        t_dm->goodsinfo.reopen("select * from t_goods_info order by goodsid");
        ASSERT_TRUE(t_dm->goodsinfo.locate("goodsid", goodsid));
    }
    void addGoodsWithPicture(int goodsid, const QByteArray& jpg, const QString& kind) {
        db().execute("insert into t_goods_info (goodsid, goods, class, jpg, jpgbs) values (:a, '可乐', "
                     "'饮料', :b, :c)",
                     {{"a", goodsid}, {"b", jpg}, {"c", kind}});
    }
    void saveAs(Tt_goods_wh& w, const QString& name) {
        SetText(&w, "cxtxtdt1", name);
        w.cbb2->setEditText("饮料");
        msgs.clear();
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    }
    QByteArray storedJpg(const QString& name) {
        return scalar("select jpg from t_goods_info where goods=:a", {{"a", name}}).toByteArray();
    }
    QString storedKind(const QString& name) {
        // Coalescing to 'null' tells a NULL kind apart from an empty one.
        return scalar("select coalesce(jpgbs,'null') from t_goods_info where goods=:a", {{"a", name}})
            .toString();
    }
    QString file(const QString& name) { return QDir(dir()).filePath(name); }

    FakeCamera camera;
};

TEST_F(GoodsPhotoTest, APhotoIsGrabbedToBothFilesStoredAsBaselineJpegAndReadBack) {
    auto w = open(1);
    Click(w.get(), "rzbtbtn1");
    // The camera reads 0 while the window holds it open and -1 after the window is destroyed.
    EXPECT_EQ(camera.opened, 0);
    // The preview fills the area keeping the frame's proportions.
    EXPECT_EQ(w->VideoCap1->pixmap().size(), QSize(170, 127));
    camera.show(FakeCamera::Pattern(Qt::yellow));

    Click(w.get(), "rzbtbtn2");
    EXPECT_TRUE(msgs.entries.isEmpty());
    const QByteArray bmp = FileBytes(file("Capture.bmp"));
    ASSERT_GT(bmp.size(), 30);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Byte 28 of a BMP file is the bits-per-pixel field of its info header.
    EXPECT_EQ(uchar(bmp[28]), 24); // bits per pixel
    const QByteArray jpg = FileBytes(file("Capture.jpg"));
    EXPECT_EQ(FrameOf(jpg).marker, 0xC0); // baseline, not progressive
    EXPECT_EQ(FrameOf(jpg).components, 3);
    EXPECT_EQ(w->picture().bytes, jpg);
    // Kind "0" marks JPEG bytes; a chosen BMP is stored with kind "1".
    EXPECT_EQ(w->picture().kind, "0");
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    EXPECT_EQ(Corner(w->Image1->pixmap().toImage()), 'Y');

    saveAs(*w, "可乐");
    EXPECT_EQ(storedJpg("可乐"), jpg);
    EXPECT_EQ(storedKind("可乐"), "0");

    // The next goods item keeps the picture unless it is changed.
    saveAs(*w, "雪碧");
    EXPECT_EQ(storedJpg("雪碧"), jpg);
    w.reset();
    EXPECT_EQ(camera.opened, -1);

    onGoods(1);
    auto edit = open(2);
    EXPECT_EQ(edit->picture().bytes, jpg);
    EXPECT_EQ(Corner(edit->picture().image), 'Y');
    // The stored JPEG decodes back to the camera frame's size, 64 by 48, with its yellow corner.
    EXPECT_EQ(edit->picture().image.size(), QSize(64, 48));
}

TEST_F(GoodsPhotoTest, ASecondPhotoReplacesTheFirstInTheFilesAndTheBox) {
    auto w = open(1);
    Click(w.get(), "rzbtbtn1");
    Click(w.get(), "rzbtbtn2");
    // Before any frame is shown, the camera's default pattern has a red corner; the second grab
    // must overwrite both files and the box.
    EXPECT_EQ(Corner(w->picture().image), 'R');
    camera.show(FakeCamera::Pattern(Qt::blue));
    Click(w.get(), "rzbtbtn2");
    EXPECT_EQ(Corner(w->picture().image), 'B');
    EXPECT_EQ(Corner(QImage(file("Capture.bmp"))), 'B');
    EXPECT_EQ(FileBytes(file("Capture.jpg")), w->picture().bytes);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(GoodsPhotoTest, WithoutAnOpenCameraTheButtonsSaySoAndChangeNothing) {
    auto w = open(1);
    // 视频格式 and 视频调整 wait for an open device; 拍照 fails without one.
    Click(w.get(), "rzbtbtn5");
    Click(w.get(), "rzbtbtn6");
    EXPECT_EQ(camera.formatDialogs + camera.adjustDialogs, 0);
    Click(w.get(), "rzbtbtn2");
    EXPECT_EQ(msgs.texts(), QStringList{"拍摄照片失败"});
    EXPECT_FALSE(QFile::exists(file("Capture.bmp")));

    camera.refuseOpen = true;
    msgs.clear();
    Click(w.get(), "rzbtbtn1");
    Click(w.get(), "rzbtbtn2");
    EXPECT_EQ(msgs.texts(), (QStringList{"摄像头无法打开", "拍摄照片失败"}));

    camera.devices.clear();
    msgs.clear();
    Click(w.get(), "rzbtbtn1");
    Click(w.get(), "rzbtbtn2");
    EXPECT_EQ(msgs.texts(), (QStringList{"未检测到摄像头", "拍摄照片失败"}));
    EXPECT_TRUE(w->picture().isNull());
    EXPECT_FALSE(QFile::exists(file("Capture.jpg")));

    // With a device back and opening allowed, each button opens its dialog once.
    camera.devices << "USB Camera";
    camera.refuseOpen = false;
    Click(w.get(), "rzbtbtn1");
    Click(w.get(), "rzbtbtn5");
    Click(w.get(), "rzbtbtn6");
    EXPECT_EQ(camera.formatDialogs, 1);
    EXPECT_EQ(camera.adjustDialogs, 1);
}

TEST_F(GoodsPhotoTest, AChosenFileIsStoredWithItsOwnBytesWhenTheGoodsRowKnowsItsKind) {
    const QImage image = FakeCamera::Pattern(Qt::red, 40, 30);
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* kind;
        bool ownBytes;
    } cases[] = {
        {"photo.jpg", Encoded(image, "jpeg", 50), "0", true},
        {"scan.bmp", Encoded(image, "bmp"), "1", true},
        {"logo.png", Encoded(image, "png"), "0", false}, // no kind for it: stored as JPEG
    };
    int goods = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile f(file(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        auto w = open(1);
        msgs.clear();
        // The queued answer is the path the harness's open dialog returns, logged as one "open"
        // entry.
        msgs.fileAnswers << file(c.file);
        Click(w.get(), "btn12");
        ASSERT_EQ(msgs.entries.size(), 1);
        EXPECT_EQ(msgs.entries[0].kind, "open");
        EXPECT_FALSE(w->Image1->pixmap().isNull());
        const QString name = QString("商品%1").arg(++goods);
        saveAs(*w, name);
        EXPECT_EQ(storedKind(name), c.kind);
        EXPECT_EQ(storedJpg(name) == c.bytes, c.ownBytes);
        if (!c.ownBytes) {
            EXPECT_EQ(FrameOf(storedJpg(name)).marker, 0xC0);
        }
        w.reset();

        onGoods(goods);
        auto edit = open(2);
        EXPECT_EQ(edit->picture().image.size(), QSize(40, 30));
        EXPECT_EQ(Corner(edit->picture().image), 'R');
    }
}

TEST_F(GoodsPhotoTest, AFileThatIsNoPictureShowsTheErrorAndKeepsThePicture) {
    auto w = open(1);
    Click(w.get(), "rzbtbtn1");
    Click(w.get(), "rzbtbtn2");
    const QByteArray photo = w->picture().bytes;
    QFile f(file("broken.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // The three answers are a file that is not a picture, a missing file and a cancelled dialog:
    // two error boxes are expected, none for the cancel, and the grabbed photo stays.
    msgs.fileAnswers << file("broken.jpg") << file("missing.jpg") << QString();
    for (int i = 0; i < 3; ++i)
        Click(w.get(), "btn12");
    QStringList boxes;
    for (const auto& e : msgs.entries)
        if (e.kind == "box") boxes << e.caption;
    EXPECT_EQ(boxes, (QStringList{"错误！", "错误！"}));
    EXPECT_EQ(w->picture().bytes, photo);
}

TEST_F(GoodsPhotoTest, ClearingThePicture) {
    const QByteArray jpg = Encoded(FakeCamera::Pattern(Qt::blue), "jpeg");
    addGoodsWithPicture(1, jpg, "0");

    // In an edit the stored picture goes at once, saved or not.
    onGoods(1);
    auto edit = open(2);
    EXPECT_FALSE(edit->Image1->pixmap().isNull());
    // In an edit, clearing writes NULL bytes and an empty kind to the row at once, before any
    // save.
    Click(edit.get(), "btn13");
    EXPECT_TRUE(edit->Image1->pixmap().isNull());
    EXPECT_TRUE(scalar("select jpg from t_goods_info where goodsid=1").isNull());
    EXPECT_EQ(scalar("select jpgbs from t_goods_info where goodsid=1").toString(), "");
    edit.reset();

    // A copy cleared before its save has no picture; the goods item copied keeps its own.
    db().execute("update t_goods_info set jpg=:b, jpgbs='0'", {{"b", jpg}});
    onGoods(1);
    auto copy = open(3);
    Click(copy.get(), "btn13");
    saveAs(*copy, "可乐二号");
    EXPECT_TRUE(scalar("select jpg from t_goods_info where goodsid=2").isNull());
    EXPECT_EQ(storedKind("可乐二号"), "null");
    EXPECT_EQ(scalar("select jpg from t_goods_info where goodsid=1").toByteArray(), jpg);
    // The save's success message is the only one, so clearing in a copy asks nothing.
    EXPECT_TRUE(msgs.entries.size() == 1);
}

TEST_F(GoodsPhotoTest, TheKindDecidesHowStoredBytesAreRead) {
    const QImage image = FakeCamera::Pattern(Qt::red);
    const QByteArray jpeg = Encoded(image, "jpeg");
    const QByteArray bmp = Encoded(image, "bmp");
    const struct {
        QByteArray bytes;
        const char* kind;
        bool shown;
    } cases[] = {
        {jpeg, "0", true},  {bmp, "1", true},           {jpeg, "", false},
        {jpeg, "1", false}, {QByteArray(), "0", false},
    };
    int goodsid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind);
        // StoredPicture and a copy window opened on the same row must agree on whether a picture
        // shows.
        EXPECT_EQ(!StoredPicture(c.bytes, c.kind).isNull(), c.shown);
        addGoodsWithPicture(++goodsid, c.bytes, c.kind);
        onGoods(goodsid);
        auto w = open(3);
        EXPECT_EQ(!w->Image1->pixmap().isNull(), c.shown);
        EXPECT_EQ(!w->picture().isNull(), c.shown);
    }
}

} // namespace
