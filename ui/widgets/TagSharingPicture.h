#pragma once
// The picture of the tag-sharing dialogs (the program's I/O naming settings
// and the tag-sharing module's own): two stations linked by one line on a
// gradient, in a sunken frame.

#include <QFrame>

// The id the templates give the picture's place (the bitmap's own id).
constexpr int kTagSharingPictureId = 106;

class TagSharingPicture : public QFrame {
 public:
  explicit TagSharingPicture(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};
