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
        subtitle: qsTranslate("Quillory", "To paste your transcript into the app you were using and check that it arrived, the desktop's accessibility support must be on.")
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
        title: qsTranslate("Quillory", "Learn the shortcut")
        subtitle: qsTranslate("Quillory", "Press this from any app to start or stop dictating — no need to open Quillory first.")
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: "shortcutCap"
            implicitWidth: capText.implicitWidth + 32
            implicitHeight: capText.implicitHeight + 24
            radius: 10
            color: Tokens.primaryAt(0.06)
            Text {
                id: capText
                anchors.centerIn: parent
                text: step.model.shortcutText
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(20, Font.Bold)
                color: Tokens.primary
            }
        }
        Item { Layout.fillWidth: true }
    }
}
