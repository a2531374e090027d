// The accessibility step: whether the desktop's accessibility support is on (needed to paste into
// other applications and to check the text arrived), and the record shortcut as a key cap.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: step
    required property QtObject model
    Layout.fillWidth: true
    spacing: 16

    StepHeading {
        icon: "arrow.down.doc.fill"
        tint: Tokens.accentAmber
        title: qsTranslate("Quillory", "Accessibility access")
        subtitle: qsTranslate("Quillory", "To check that your transcript arrived in the app you were using, and to space it against the words around the caret, the desktop's accessibility support must be on.")
    }
    CardSection {
        footer: step.model.accessibilityRow.footer
        StepRow {
            objectName: "accessibilityRow"
            title: step.model.accessibilityRow.title
            subtitle: step.model.accessibilityRow.subtitle
            icon: step.model.accessibilityRow.icon
            tileColor: OnboardingTints.of(step.model.accessibilityRow.tint)
        }
    }
    StepHeading {
        icon: "keyboard.fill"
        tint: Tokens.inkTertiary
        objectName: "shortcutHeading"
        title: step.model.shortcutTitle
        subtitle: step.model.shortcutSubtitle
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: "shortcutCap"
            // A command is longer than keys: at a large text size it wraps inside the cap.
            Layout.maximumWidth: step.width
            implicitWidth: Math.min(capText.implicitWidth, step.width - 32) + 32
            implicitHeight: capText.height + 24
            radius: 10
            color: (Tokens.dark, Tokens.primaryAt(0.06))
            Text {
                id: capText
                objectName: "shortcutCapText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: step.model.shortcutText
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(20, Font.Bold)
                color: Tokens.primary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Item { Layout.fillWidth: true }
    }
}
