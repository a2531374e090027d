// A thin line between settings rows.
import QtQuick
import QtQuick.Layouts

Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 52
    implicitHeight: 1
    color: Qt.rgba(0, 0, 0, 0.08)
}
