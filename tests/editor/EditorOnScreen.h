#pragma once
// The starting point of the editor's screen tests: an editor pushed on a navigation stack in a
// shown window, with a temporary folder of its own.
// Nothing is rendered; a test sets the movie where it needs one.
#include "editor/VideoViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class EditorOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        window = std::make_unique<Window>(nav);
        window->show();
        editor = std::make_shared<VideoViewController>();
        editor->isFirst = true;
        prepareEditor();
        if (HasFatalFailure()) return;
        nav->pushViewController(editor, false);
    }
    // What a test sets on the editor before it is pushed (photos to render, say).
    virtual void prepareEditor() {}
    // A button of the editor's screen by its object name.
    QAbstractButton* button(const char* name) const {
        return editor->view()->findChild<QAbstractButton*>(name);
    }
    // A button a strip adds as it fills (one item per queued task); null when it does not come.
    QAbstractButton* waitForButton(const char* name) const {
        if (!QTest::qWaitFor([&] { return button(name) != nullptr; }, 10000)) return nullptr;
        return button(name);
    }
    // A strip of the editor's screen by its object name; a panel's strip exists once the panel has opened.
    ScrollStrip* strip(const char* name) const { return find<ScrollStrip>(name); }
    // A widget of the editor's screen by its object name; a panel's exist once the panel has opened.
    template <typename Widget> Widget* find(const char* name) const {
        return editor->view()->findChild<Widget*>(name);
    }

    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
    std::shared_ptr<VideoViewController> editor;
};
