// The editor's panels with one of their files missing from the resource
// bundle: the app reads a copy of the bundle (links to its files) without the
// frame, theme, sticker, look, glitter picture and font under test, named by
// WISHREEL_RESOURCES before anything reads the bundle. A tap on each tells
// which file is missing and keeps the movie and what was shown before.
#include "../platform/media/MediaFixtures.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Alert.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString missingFont = "BillionDreams";

// The font file the bundle holds for a font of the text panel.
QString fontFile(const QString& name) {
    for (const Fonts::FontAlias& alias : Fonts::aliases)
        if (QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size())) == name)
            return Fonts::fileName(alias);
    return {};
}

// Links to every file of `from` in `to`, its folders made anew, but for the files in `left`.
void linkAll(const QString& from, const QString& to, const QStringList& left) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            linkAll(entry.filePath(), to + '/' + entry.fileName(), left);
        } else if (!left.contains(entry.fileName())) {
            ASSERT_TRUE(QFile::link(entry.filePath(), to + '/' + entry.fileName()));
        }
    }
}

QAbstractButton* stripItem(ScrollStrip* strip, qint64 tag) {
    for (QWidget* view : strip ? strip->subviews() : QList<QWidget*>())
        if (ViewTags::tag(view) == tag)
            if (auto* button = qobject_cast<QAbstractButton*>(view)) return button;
    return nullptr;
}

class EditorResources;

struct Row {
    const char* what;
    std::function<void(EditorResources&)> tap;       // opens the panel, taps the item whose file is missing
    const char* message;                             // the alert's
    std::function<bool(EditorResources&)> unchanged; // what was shown before is still shown
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.what;
}

class EditorResources : public ::testing::TestWithParam<Row> {
  public:
    static void SetUpTestSuite() {
        const QString bundle = qEnvironmentVariable("WISHREEL_RESOURCES");
        ASSERT_TRUE(QFileInfo(bundle + "/fonts").isDir()) << "WISHREEL_RESOURCES names no bundle";
        ASSERT_FALSE(fontFile(missingFont).isEmpty());
        linkAll(bundle, partialBundle.path(),
                {"frame5.png", "Rain.gif", "Bday4.png", "BD3.png", "glitter2.png", fontFile(missingFont)});
        qputenv("WISHREEL_RESOURCES", partialBundle.path().toUtf8());
        ASSERT_EQ(Bundle::resourcesDirectory(), partialBundle.path());
    }
    void SetUp() override {
        qputenv("TMPDIR", tmp.path().toUtf8());
        window.show();
        ProgressHud::setHost(&window);
        editor->isFirst = true;
        navigation->pushViewController(editor, false);
        fixtures::MovieSpec spec;
        spec.frames = 15;
        movie = fixtures::makeMovie(tmp.filePath("movie.mp4"), spec);
        editor->videoURL = movie;
        // The overlay comes once the screen has loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 10000));
    }
    void TearDown() override { ProgressHud::dismiss(); }

    void openMenu(int item) { editor->didSelectItemAtIndexPath(editor->mainCollection, item); }
    // Taps item `tag` of the strip named `strip` once it is there (a panel builds its strip when it first
    // opens).
    void tapItem(const char* strip, qint64 tag) {
        QAbstractButton* item = nullptr;
        const bool found = QTest::qWaitFor(
            [&] {
                item = stripItem(editor->view()->findChild<ScrollStrip*>(strip), tag);
                return item != nullptr;
            },
            10000);
        ASSERT_TRUE(found) << "item " << tag << " of " << strip;
        item->click();
    }
    // The alert the editor shows: its message, answered and gone; empty when none shows.
    QString answerAlert() {
        if (!QTest::qWaitFor([&] { return dynamic_cast<Alert*>(editor->presentedViewController()); }, 5000))
            return {};
        auto* alert = dynamic_cast<Alert*>(editor->presentedViewController());
        const QString message = alert->message();
        alert->triggerAction(0);
        return message;
    }

    static inline QTemporaryDir partialBundle;
    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> navigation =
        std::make_shared<NavigationController>(std::make_shared<ViewController>());
    Window window{navigation};
    std::shared_ptr<VideoViewController> editor = std::make_shared<VideoViewController>();
    Url movie;
};

TEST_P(EditorResources, AMissingFileIsNamedAndNothingChanges) {
    GetParam().tap(*this);
    EXPECT_EQ(answerAlert(), GetParam().message);
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_TRUE(GetParam().unchanged(*this));
    EXPECT_EQ(editor->videoURL, movie);
    EXPECT_EQ(navigation->topViewController(), editor.get());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EditorResources,
    ::testing::Values(
        Row{"frame",
            [](EditorResources& t) {
                t.openMenu(1);
                t.tapItem("frameScrollView", 0);
                t.tapItem("frameScrollView", 4);
            },
            "The frame picture frame5 is missing.",
            [](EditorResources& t) {
                return t.editor->frameImgView->image() == Bundle::imageNamed("frame1");
            }},
        Row{"theme",
            [](EditorResources& t) {
                t.openMenu(2);
                t.tapItem("themeScrollView", 1);
            },
            "The theme animation Rain is missing.",
            [](EditorResources& t) {
                return t.editor->gifImgView->gifName().isEmpty() && t.editor->greeting.theme.isEmpty();
            }},
        Row{"sticker",
            [](EditorResources& t) {
                t.openMenu(5);
                t.tapItem("stickerScrollView", 0);
                t.editor->stickerPanel->stickerCellSelected(3);
            },
            "The sticker picture Bday4 is missing.",
            [](EditorResources& t) {
                return t.editor->allStickerView.isEmpty() && t.editor->greeting.stickers.empty();
            }},
        Row{"look",
            [](EditorResources& t) {
                t.openMenu(4);
                t.tapItem("filterScrollView", 2);
            },
            "The look BD3 is missing.",
            [](EditorResources& t) {
                return t.editor->filterPanel->shownLook().isEmpty() && t.editor->greeting.look.isEmpty();
            }},
        Row{"glitter",
            [](EditorResources& t) {
                t.openMenu(4);
                t.editor->filterPanel->openGlitterPanel();
                t.tapItem("glitterScrollView", 1);
            },
            "The picture glitter2 is missing.",
            [](EditorResources& t) {
                return t.editor->glitterPanel->shownGlitter().isEmpty() &&
                       t.editor->glitterImgView->isHidden();
            }},
        Row{"font",
            [](EditorResources& t) {
                t.openMenu(6);
                t.editor->view()->findChild<QTextEdit*>("textBox")->setPlainText("Happy birthday");
                t.editor->textPanel->textviewdoneBtn();
                t.tapItem("fontScrollView", t.editor->catalogues.fontArr.indexOf(missingFont));
            },
            "The font BillionDreams is missing.",
            [](EditorResources& t) {
                const CaptionLabel* caption = t.editor->selectedCaptionLabel();
                return caption &&
                       caption->style().font.family() == Fonts::fontWithName("Helvetica Neue", 30)->family();
            }}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.what); });

} // namespace
