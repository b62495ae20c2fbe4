#pragma once
// A file location. An empty Url names nothing (a movie location not yet set,
// a resource that does not exist).
#include <QString>

class Url {
  public:
    Url() = default;
    static Url fileURLWithPath(const QString& path);

    bool isEmpty() const { return path_.isEmpty(); }
    const QString& path() const { return path_; }
    QString lastPathComponent() const;
    QString pathExtension() const;
    Url appendingPathComponent(const QString& component) const;
    Url appendingPathExtension(const QString& extension) const;
    bool fileExists() const;

    friend bool operator==(const Url&, const Url&) = default;

  private:
    explicit Url(QString path) : path_(std::move(path)) {}
    QString path_;
};
