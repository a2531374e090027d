// One release in two panes, 760 x 500: the sidebar with where the update stands and its buttons,
// a thin line, and the release notes. The move to a finished stage (ready, installed) eases in.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: split
    required property QtObject model
    // 760 x 500, grown a little with large text so that the panes keep room for it.
    readonly property real grow: Math.max(1, Math.min(Tokens.textScale, 1.3))
    implicitWidth: 760 * grow
    implicitHeight: 500 * grow

    RowLayout {
        anchors.fill: parent
        spacing: 0
        ReleaseSidebar {
            Layout.preferredWidth: 260 * split.grow
            Layout.fillHeight: true
            model: split.model
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        }
        ReleaseNotesPane {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: split.model
        }
    }
}
