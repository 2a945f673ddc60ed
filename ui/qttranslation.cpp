/*
 * Loads and installs one translator, undoing the allocation if either step fails.
 */
#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtTranslation(QCoreApplication& application)
{
  auto* translator = new QTranslator(&application);
  if (!translator->load("qtbase_hr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Otherwise it would live on as the application's child.
    delete translator;
    return nullptr;
  }
  return translator;
}
