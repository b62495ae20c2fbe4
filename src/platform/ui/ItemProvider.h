#pragma once
// One picked item. Loading happens on a worker thread and completes there,
// with a picture or with a reason why there is none.
#include "platform/foundation/Image.h"
#include "platform/foundation/Result.h"

#include <QString>
#include <functional>
#include <memory>

class ItemProvider {
  public:
    using Completion = std::function<void(Result<Image> image)>;
    virtual ~ItemProvider() = default;
    virtual void loadImage(Completion completion) = 0;
};

// A photo file on disk, loaded whole with its faces found.
class FileItemProvider : public ItemProvider {
  public:
    explicit FileItemProvider(QString path) : path_(std::move(path)) {}
    void loadImage(Completion completion) override;
    const QString& path() const { return path_; }

  private:
    QString path_;
};

struct PickerResult {
    std::shared_ptr<ItemProvider> itemProvider;
};
