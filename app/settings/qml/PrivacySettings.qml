// The privacy page (over PrivacySettingsModel): what Quillory promises, where speech and text go
// under the settings chosen now, what it reads from other applications, and the recent requests.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Privacy")

    // A row of a card that only tells something.
    component InfoRow: SettingsRow {
        tileStyle: "soft"
        tileColor: Tokens.accentGreen
    }

    CardSection {
        objectName: "promisesCard"
        title: qsTranslate("Quillory", "What Quillory promises")
        footer: qsTranslate("Quillory", "These hold whatever you choose below. The services you send audio to have their own policies: OpenAI does not train on API requests by default, and OpenRouter lets you choose which providers may keep prompts.")
        InfoRow {
            objectName: "firstPromise"
            title: page.model.isCloudActive ? qsTranslate("Quillory", "Quillory Cloud passes requests on")
                                            : qsTranslate("Quillory", "No Quillory servers in the way")
            subtitle: page.model.isCloudActive
                      ? qsTranslate("Quillory", "With Cloud on, audio and text go through our server to OpenAI (imported files may go to Groq) and are not stored. Only the minutes and rewrites used are counted.")
                      : qsTranslate("Quillory", "Requests go straight from this device to the service you chose, under your own key. We never receive your audio or text.")
            icon: page.model.isCloudActive ? "cloud.fill" : "arrow.right.circle"
        }
        RowDivider {}
        InfoRow {
            title: qsTranslate("Quillory", "No analytics or tracking")
            subtitle: qsTranslate("Quillory", "The app collects nothing about you or how you use it. The only other request is the update check.")
            icon: "eye.slash"
        }
        RowDivider {}
        InfoRow {
            title: qsTranslate("Quillory", "Nothing used for training")
            subtitle: qsTranslate("Quillory", "Your dictations are never collected, sold, or used to train anything by Quillory.")
            icon: "brain"
        }
        RowDivider {}
        InfoRow {
            title: qsTranslate("Quillory", "Recordings are temporary")
            subtitle: qsTranslate("Quillory", "Deleted once they are text, unless you choose to keep them under Recordings. Never sent to a sync folder.")
            icon: "waveform.slash"
        }
    }

    CardSection {
        objectName: "routeCard"
        title: qsTranslate("Quillory", "Where your words go")
        footer: page.model.routeFooter
        SettingsRow {
            objectName: "speechRow"
            title: qsTranslate("Quillory", "Speech to text")
            subtitle: page.model.speechSummary
            icon: "waveform"
            tileStyle: "solid"
            tileColor: Tokens.accent
        }
        RowDivider {}
        SettingsRow {
            objectName: "rewriteRow"
            title: qsTranslate("Quillory", "Rewrites and cleanup")
            subtitle: page.model.rewriteSummary
            icon: "sparkles"
            tileStyle: "solid"
            tileColor: Tokens.violet
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Reading from other apps")
        SettingsRow {
            title: qsTranslate("Quillory", "Selected text")
            subtitle: qsTranslate("Quillory", "Read when you open the Command bar or start dictating, so a rewrite can replace it")
            icon: "selection.pin.in.out"
            tileStyle: "soft"
            tileColor: Tokens.accent
        }
        RowDivider {}
        InfoRow {
            title: qsTranslate("Quillory", "The field after a paste")
            subtitle: qsTranslate("Quillory", "Read once to check the text arrived. Never stored or sent anywhere")
            icon: "checkmark.seal"
        }
        RowDivider {}
        InfoRow {
            title: qsTranslate("Quillory", "Screenshots")
            subtitle: qsTranslate("Quillory", "Never taken")
            icon: "camera.metering.none"
        }
    }

    CardSection {
        objectName: "requestsCard"
        title: qsTranslate("Quillory", "Recent requests")
        footer: page.model.requestsFooter
        InfoRow {
            objectName: "nothingSent"
            visible: page.model.requestRows.length === 0
            title: qsTranslate("Quillory", "Nothing has been sent yet")
            icon: "lock.fill"
        }
        Repeater {
            model: page.model.requestRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                SettingsRow {
                    objectName: "request" + index
                    title: modelData.title
                    subtitle: modelData.summary
                    icon: modelData.icon
                    tileStyle: "soft"
                    tileColor: modelData.failed ? Tokens.danger : Tokens.accent
                }
                RowDivider { visible: index < page.model.requestRows.length - 1 }
            }
        }
        RowDivider { visible: page.model.requestRows.length > 0 }
        SettingsActionRow {
            objectName: "clearRequests"
            visible: page.model.requestRows.length > 0
            title: qsTranslate("Quillory", "Clear this list")
            icon: "trash"
            tileColor: Tokens.danger
            onClicked: page.model.clearRequests()
        }
    }
}
