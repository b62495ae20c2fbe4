#pragma once
// How a movie's picture fills the view that shows it.

enum class VideoGravity {
    ResizeAspect,     // whole picture, aspect kept, black bars where the shapes differ
    ResizeAspectFill, // view filled, aspect kept, the picture cropped where the shapes differ
    Resize,           // picture stretched to the view
};
