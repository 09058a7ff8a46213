// Starts the toy this page is for, in its canvas: loads the toy's module,
// passes ?GRAPHICS_FPS=N (and whatever else the page's data-environment
// names) on as the program's environment, shows what the program writes,
// and says so when the program ends.
(() => {
  const script = document.currentScript;
  const toy = script.dataset.toy;
  const caption = script.dataset.caption;
  const canvas = document.getElementById('screen');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const messages = document.getElementById('messages');
  const again = document.getElementById('again');

  const show = (line) => {
    messages.hidden = false;
    messages.textContent += `${line}\n`;
  };

  const finish = (text) => {
    document.body.classList.replace('playing', 'over');
    endedText.textContent = text;
    ended.hidden = false;
    again.focus();
  };

  again.addEventListener('click', () => location.reload());

  const query = new URLSearchParams(location.search);
  const environment = script.dataset.environment
    .split(' ')
    .filter((name) => name !== '' && query.has(name))
    .map((name) => [name, query.get(name)]);
  const loader = document.createElement('script');
  loader.src = `${toy}.js`;
  loader.onerror = () => finish(`${toy}.js could not be loaded.`);
  loader.onload = () => {
    createToy({
      canvas,
      preRun: [
        (module) => {
          for (const [name, value] of environment) module.ENV[name] = value;
        },
      ],
      print: show,
      printErr: show,
      onExit: (status) =>
        finish(status === 0 ? `${caption} ended.` : `${caption} stopped (exit status ${status}).`),
      onAbort: () => finish(`${caption} stopped with an error.`),
    }).then(
      (module) => {
        window.toy = module;
      },
      (error) => finish(`${caption} could not start: ${error}`),
    );
  };
  document.body.appendChild(loader);
})();
