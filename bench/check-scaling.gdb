# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Start-up check: does anything scale a picture before the main window is
# up? Runs the start-up launcher to its first expose and prints every call
# into Qt's scaling functions and every pixmap or image drawn, with its
# callers; drawPixmap(QPointF, ...) is the unscaled path, the (QRectF, ...,
# QRectF) forms may scale. Under Xvfb:
#
#   DISPLAY=:95 QT_QPA_PLATFORM=xcb HUEWHIRLER_BENCH_EXIT=1 \
#     gdb -q -batch -x bench/check-scaling.gdb <build dir>/bench/huewhirler_startup \
#     | grep '^HIT' | sort | uniq -c
set pagination off
set print thread-events off
set confirm off
break main
run
delete
python
import gdb

class Hit(gdb.Breakpoint):
    def stop(self):
        frame = gdb.newest_frame()
        names = []
        for _ in range(5):
            if frame is None:
                break
            names.append(frame.name() or '?')
            frame = frame.older()
        print("HIT " + " <- ".join(names))
        return False

for location in ["QImage::scaled", "QImage::smoothScaled", "QImage::transformed",
                 "QImage::scaledToWidth", "QImage::scaledToHeight",
                 "QPixmap::scaled", "QPixmap::transformed",
                 "QRasterPaintEngine::drawPixmap", "QRasterPaintEngine::drawImage",
                 "QXcbWindow::setWindowIcon"]:
    Hit(location)
end
continue
